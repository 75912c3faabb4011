#include "cards/pcsc_card_source.h"

#include "cards/card_number.h"
#include "cards/get_data_reply.h"
#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef _WIN32
// Reader names are narrow text here, as pcsc-lite gives them: the A forms of the API.
#undef UNICODE
#include <windows.h>
#endif
#include <winscard.h>

namespace kestrolan {

namespace {

using namespace std::chrono_literals;

// How long a service that did not answer is left before it is asked again.
constexpr auto serviceRetry = 3s;
// The longest single wait for a change. The wait ends at once when the source is destroyed;
// the limit only ends a wait begun in the moment after that (whose thread the end has given
// up by then), and lets a service without reader notifications be asked for its readers again.
constexpr DWORD longestWait = 2000;
// How long the source's destruction waits for its threads. pcsc-lite has no time limit on
// anything but the wait for a change, and nothing but that wait can be cancelled: a service
// that accepts and never answers holds any call for good, so a thread that has not ended by
// then is given up rather than holding the program's exit.
constexpr auto endPatience = 1s;
// The pseudo reader whose state changes when a reader arrives or leaves.
constexpr char readerChanges[] = "\\\\?PnP?\\Notification";
// Both implementations count a reader's card events in the high word of its state, and the
// readers in the high word of the pseudo reader's.
constexpr int countShift = 16;
// The longest short reply: 256 bytes of data and the status word.
constexpr DWORD longestReply = 258;

QString codeText(LONG code)
{
    return QStringLiteral("0x%1").arg(quint32(code), 8, 16, QLatin1Char('0'));
}

} // namespace

// The watching loop, run by the source's thread, which shares it with the source: a thread
// given up at the source's end (see `PcscCardSource::~PcscCardSource`) still has it. `stop`,
// `cancel` and `ended` are called from other threads.
class PcscCardSource::Watch {
public:
    explicit Watch(PcscCardSource* source)
        : m_source(source)
    {
    }

    void run()
    {
        while (!stopping()) {
            if (!m_context && !establish()) {
                waitForService();
                continue;
            }
            watchOnce();
        }
        release();
        finish(m_watchEnded);
    }

    // Ends the watch: from here on nothing reaches the source. Gives the context whose wait for
    // a change is to be cancelled, if there is one.
    std::optional<SCARDCONTEXT> stop()
    {
        std::optional<SCARDCONTEXT> context;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_source = nullptr;
            context = m_context;
            m_cancelEnded = !context;
        }
        m_woken.notify_all();
        return context;
    }

    void cancel(SCARDCONTEXT context)
    {
        SCardCancel(context);
        finish(m_cancelEnded);
    }

    // Waits until the watch and its cancel have ended, at most until `deadline`; says which did.
    std::pair<bool, bool> ended(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        m_woken.wait_until(lock, deadline, [this]() { return m_watchEnded && m_cancelEnded; });
        return { m_watchEnded, m_cancelEnded };
    }

private:
    bool stopping()
    {
        const std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    void finish(bool& flag)
    {
        {
            const std::lock_guard lock(m_mutex);
            flag = true;
        }
        m_woken.notify_all();
    }

    bool establish()
    {
        SCARDCONTEXT context {};
        const LONG result = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context);
        if (result != LONG(SCARD_S_SUCCESS)) {
            // A machine without the service or its readers is a normal one: said once, until
            // the service has been seen again.
            if (!m_serviceMissing)
                qCWarning(lcCards).noquote()
                    << QStringLiteral("No PC/SC service answers (%1); asking again")
                           .arg(codeText(result));
            m_serviceMissing = true;
            return false;
        }
        const std::lock_guard lock(m_mutex);
        if (m_stopping) {
            SCardReleaseContext(context);
            return false;
        }
        m_context = context;
        if (m_serviceMissing)
            qCInfo(lcCards) << "The PC/SC service answers";
        m_serviceMissing = false;
        return true;
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        if (m_context)
            SCardReleaseContext(*m_context);
        m_context.reset();
        // A new service starts afresh: its readers, and the cards on them, are new to it.
        m_plugAndPlay = true;
        m_known.clear();
    }

    void lose(LONG code)
    {
        qCWarning(lcCards).noquote()
            << QStringLiteral("The PC/SC service went away (%1); asking again").arg(codeText(code));
        m_serviceMissing = true;
        release();
        waitForService();
    }

    void waitForService()
    {
        std::unique_lock lock(m_mutex);
        m_woken.wait_for(lock, serviceRetry, [this]() { return m_stopping; });
    }

    // The readers' names; none when there are none or the service went away.
    std::optional<std::vector<QByteArray>> readers()
    {
        DWORD size = 0;
        LONG result = SCardListReaders(*m_context, nullptr, nullptr, &size);
        std::vector<char> names(size);
        if (result == LONG(SCARD_S_SUCCESS))
            result = SCardListReaders(*m_context, nullptr, names.data(), &size);
        if (result == LONG(SCARD_E_NO_READERS_AVAILABLE))
            return std::vector<QByteArray>();
        if (result != LONG(SCARD_S_SUCCESS)) {
            lose(result);
            return std::nullopt;
        }
        std::vector<QByteArray> list;
        for (const char* name = names.data(); name < names.data() + size && *name != '\0';
             name += qstrlen(name) + 1)
            list.emplace_back(name);
        return list;
    }

    // Waits for the next change of the readers or their cards and reads the cards that came.
    void watchOnce()
    {
        const std::optional<std::vector<QByteArray>> names = readers();
        if (!names)
            return;
        forgetUnplugged(*names);
        std::vector<SCARD_READERSTATE> states;
        states.reserve(names->size() + 1);
        for (const QByteArray& name : *names) {
            SCARD_READERSTATE state {};
            state.szReader = name.constData();
            const auto known = m_known.find(name);
            state.dwCurrentState = known == m_known.end() ? SCARD_STATE_UNAWARE : known->second;
            states.push_back(state);
        }
        if (m_plugAndPlay) {
            SCARD_READERSTATE state {};
            state.szReader = readerChanges;
            state.dwCurrentState = DWORD(names->size()) << countShift;
            states.push_back(state);
        }
        const LONG result
            = SCardGetStatusChange(*m_context, longestWait, states.data(), DWORD(states.size()));
        if (result == LONG(SCARD_E_TIMEOUT) || result == LONG(SCARD_E_CANCELLED)
            || result == LONG(SCARD_E_UNKNOWN_READER))
            return;
        if (result != LONG(SCARD_S_SUCCESS)) {
            lose(result);
            return;
        }
        if (m_plugAndPlay && (states.back().dwEventState & SCARD_STATE_UNKNOWN)) {
            // A service without reader notifications answers at once every time: its readers
            // are asked for after each longest wait instead.
            qCInfo(lcCards) << "The PC/SC service does not announce readers";
            m_plugAndPlay = false;
        }
        for (std::size_t at = 0; at < names->size(); ++at)
            notice((*names)[at], states[at].dwEventState);
    }

    void forgetUnplugged(const std::vector<QByteArray>& names)
    {
        for (auto known = m_known.begin(); known != m_known.end();) {
            if (std::find(names.begin(), names.end(), known->first) == names.end()) {
                qCInfo(lcCards).noquote() << "Card reader gone:" << QString::fromUtf8(known->first);
                known = m_known.erase(known);
            } else {
                ++known;
            }
        }
    }

    void notice(const QByteArray& name, DWORD event)
    {
        if (!(event & SCARD_STATE_CHANGED))
            return;
        const auto found = m_known.find(name);
        if (found == m_known.end())
            qCInfo(lcCards).noquote() << "Card reader found:" << QString::fromUtf8(name);
        const DWORD before = found == m_known.end() ? 0 : found->second;
        m_known[name] = event & ~DWORD(SCARD_STATE_CHANGED);
        if (!(event & SCARD_STATE_PRESENT))
            return;
        // Our own connection changes the state too ("in use"): only a card that was not
        // there, or another one (the count moved on), is read.
        const bool sameCard
            = (before & SCARD_STATE_PRESENT) && (before >> countShift) == (event >> countShift);
        if (sameCard)
            return;
        if (event & SCARD_STATE_MUTE) {
            qCWarning(lcCards).noquote()
                << "The card on" << QString::fromUtf8(name) << "does not answer";
            return;
        }
        read(name);
    }

    void read(const QByteArray& name)
    {
        const QString reader = QString::fromUtf8(name);
        SCARDHANDLE card {};
        DWORD protocol = 0;
        LONG result = SCardConnect(*m_context, name.constData(), SCARD_SHARE_SHARED,
            SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &protocol);
        if (result != LONG(SCARD_S_SUCCESS)) {
            qCWarning(lcCards).noquote()
                << QStringLiteral("The card on %1 could not be reached (%2)")
                       .arg(reader, codeText(result));
            return;
        }
        unsigned char reply[longestReply];
        DWORD length = sizeof reply;
        result = SCardTransmit(card, protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1,
            getUidCommand, sizeof getUidCommand, nullptr, reply, &length);
        SCardDisconnect(card, SCARD_LEAVE_CARD);
        if (result != LONG(SCARD_S_SUCCESS)) {
            qCWarning(lcCards).noquote() << QStringLiteral("The card on %1 could not be read (%2)")
                                                .arg(reader, codeText(result));
            return;
        }
        const QByteArray answer(reinterpret_cast<const char*>(reply), qsizetype(length));
        const QString status = statusOfReply(answer);
        if (status.isEmpty()) {
            // What a driver may answer for a card that went between the command and its reply.
            qCWarning(lcCards).noquote()
                << QStringLiteral("The card on %1 could not be read (no answer)").arg(reader);
            return;
        }
        const std::optional<QString> uid = uidFromGetDataReply(answer);
        const std::optional<QString> number = uid ? cardNumberFromUid(*uid) : std::nullopt;
        if (!number) {
            qCWarning(lcCards).noquote()
                << QStringLiteral("The card on %1 gave no identifier: status %2")
                       .arg(reader, status);
            return;
        }
        // The number signs a driver in: it stays out of the log.
        qCDebug(lcCards).noquote() << "A card was read on" << reader;
        // Posted under the lock that `stop` takes: the source is alive while the call is
        // posted, and Qt drops a posted call whose receiver is gone.
        const std::lock_guard lock(m_mutex);
        PcscCardSource* source = m_source;
        if (source)
            QMetaObject::invokeMethod(
                source, [source, number = *number]() { Q_EMIT source->cardPresented(number); },
                Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::condition_variable m_woken;
    // Guarded by m_mutex: `stop` ends the watch from the owner's thread.
    PcscCardSource* m_source;
    bool m_stopping = false;
    bool m_watchEnded = false;
    bool m_cancelEnded = false;
    std::optional<SCARDCONTEXT> m_context;
    // The loop's own.
    bool m_serviceMissing = false;
    bool m_plugAndPlay = true;
    // Each reader's state as last seen, to tell a card that came from one that stayed.
    std::map<QByteArray, DWORD> m_known;
};

PcscCardSource::PcscCardSource(QObject* parent)
    : CardSource(parent)
    , m_watch(std::make_shared<Watch>(this))
    , m_thread([watch = m_watch]() { watch->run(); })
{
}

// A thread that has not ended in time is detached and left to the service. That is safe: it
// touches only the watch, which it owns as much as the source does, and pcsc-lite's own state;
// the source it no longer reaches, since `stop` took the pointer away under the lock that
// every post is made under. Should the service answer later, the thread sees the stop, lets go
// of its context and ends by itself; should it never, the thread ends with the process.
PcscCardSource::~PcscCardSource()
{
    // The cancel goes to the service, which may never answer it either: it is sent from a
    // thread of its own, so that this one never waits for the service.
    std::thread cancel;
    if (const std::optional<SCARDCONTEXT> context = m_watch->stop())
        cancel = std::thread([watch = m_watch, context = *context]() { watch->cancel(context); });
    const auto [watchEnded, cancelEnded]
        = m_watch->ended(std::chrono::steady_clock::now() + endPatience);
    const auto settle = [](std::thread& thread, bool ended) {
        if (!thread.joinable())
            return;
        if (ended)
            thread.join();
        else
            thread.detach();
    };
    settle(m_thread, watchEnded);
    settle(cancel, cancelEnded);
    if (!watchEnded || !cancelEnded)
        qCWarning(lcCards) << "The PC/SC service does not answer: its reader thread is left behind";
}

} // namespace kestrolan
