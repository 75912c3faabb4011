#pragma once

#include <QBoxLayout>
#include <QSet>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

namespace kestrolan {

// The widgets of a list that refreshes, one per call id for as long as the call is listed, so
// that a finger on a row is not lost to a refresh and an unchanged list draws nothing. A
// refresh places the row of each listed id and then drops the rows it did not place. The server
// may list an id twice: its row is placed once, at the first of its places.
template <typename Row> class RowsById {
public:
    // The row of `id` in this refresh, made by `make()` when the id has none yet; null when the
    // id was placed before in this refresh.
    template <typename Make> Row* place(const QString& id, Make&& make)
    {
        if (m_placed.contains(id))
            return nullptr;
        m_placed.insert(id);
        Row*& row = m_rows[id];
        if (!row)
            row = make();
        return row;
    }

    // Ends the refresh: every row whose id it did not place goes to `drop` and is forgotten.
    template <typename Drop> void dropUnplaced(Drop&& drop)
    {
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (m_placed.contains(it->first)) {
                ++it;
                continue;
            }
            drop(it->second);
            it = m_rows.erase(it);
        }
        m_placed.clear();
    }

    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

private:
    std::map<QString, Row*> m_rows;
    QSet<QString> m_placed;
};

// Puts `widgets` into `layout` in their order from the index `first` on and shows them; a
// widget already in its place stays, so that a list whose order did not change moves nothing.
template <typename Widget>
void placeInOrder(QBoxLayout& layout, const std::vector<Widget*>& widgets, int first = 0)
{
    for (int index = 0; index < int(widgets.size()); ++index) {
        Widget* widget = widgets[std::size_t(index)];
        if (layout.indexOf(widget) != first + index) {
            layout.removeWidget(widget);
            layout.insertWidget(first + index, widget);
        }
        widget->show();
    }
}

} // namespace kestrolan
