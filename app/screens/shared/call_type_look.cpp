/*
 * Turns a call type's server fields into what gets drawn. The icon name is looked up in a fixed
 * table of Material pictogram names, and the colour text is parsed as hexadecimal, with a fixed
 * colour when it cannot be read.
 */
#include "screens/shared/call_type_look.h"

namespace kestrolan {

namespace {

// The colour used when the text is not a hexadecimal number.
constexpr QRgb defaultColor = 0x2563EB;

} // namespace

std::optional<QString> callTypeIcon(const std::optional<QString>& name)
{
    // Pairs of server icon name and drawn pictogram. Most map to themselves, while "delete" and
    // "warning" map to "delete_outline" and "warning_amber"; any name not listed gets no
    // pictogram.
    static const std::pair<const char*, const char*> pictograms[] = {
        { "inventory_2", "inventory_2" },
        { "inventory", "inventory" },
        { "pallet", "pallet" },
        { "local_shipping", "local_shipping" },
        { "forklift", "forklift" },
        { "conveyor_belt", "conveyor_belt" },
        { "move_to_inbox", "move_to_inbox" },
        { "outbox", "outbox" },
        { "all_inbox", "all_inbox" },
        { "layers", "layers" },
        { "swap_horiz", "swap_horiz" },
        { "assignment_return", "assignment_return" },
        { "recycling", "recycling" },
        { "delete", "delete_outline" },
        { "cleaning_services", "cleaning_services" },
        { "build", "build" },
        { "construction", "construction" },
        { "handyman", "handyman" },
        { "precision_manufacturing", "precision_manufacturing" },
        { "science", "science" },
        { "oil_barrel", "oil_barrel" },
        { "propane_tank", "propane_tank" },
        { "water_drop", "water_drop" },
        { "warning", "warning_amber" },
        { "local_fire_department", "local_fire_department" },
        { "medical_services", "medical_services" },
        { "bolt", "bolt" },
        { "description", "description" },
    };
    if (!name)
        return std::nullopt;
    // A linear search with an exact, case-sensitive comparison.
    for (const auto& [iconName, pictogram] : pictograms) {
        if (*name == QLatin1String(iconName))
            return QString::fromLatin1(pictogram);
    }
    return std::nullopt;
}

QColor parseHex(const QString& text)
{
    QString digits = text;
    // Only the first '#' is removed, wherever it sits: "#FF8800" becomes "FF8800" and reads as
    // 0xFF8800.
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, 16);
    // The mask keeps the low 24 bits, so any higher digits such as an alpha prefix are dropped:
    // "80FF8800" gives 0xFF8800. Non-hexadecimal text fails toLongLong and takes defaultColor.
    const QRgb rgb = ok ? QRgb(quint64(value) & 0xFFFFFF) : defaultColor;
    return QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace kestrolan
