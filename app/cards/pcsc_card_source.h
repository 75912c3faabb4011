#pragma once

#include "cards/card_source.h"

#include <memory>
#include <thread>

namespace kestrolan {

// Card numbers from the PC/SC contactless readers of the machine (pcsc-lite's pcscd on Linux,
// the smart card service on Windows). A thread of its own waits for readers and cards, reads
// the identifier of each card held to a reader with the "get data" command and announces its
// card number. No service, no reader, a reader pulled out, a card taken away too soon or one
// that refuses the command: each leaves a warning in `kestrolan.cards`, never a message to the
// driver, and the source watches on; a service that starts later and readers plugged in later
// are picked up. A card that lies on a reader is read once, when it arrives or is first seen.
class PcscCardSource : public CardSource {
    Q_OBJECT
public:
    explicit PcscCardSource(QObject* parent = nullptr);
    // Ends the wait for the service and the readers and joins the thread, or, when a service
    // that does not answer holds it, leaves it behind after a second: the program's exit never
    // waits for the service.
    ~PcscCardSource() override;

private:
    class Watch;
    std::shared_ptr<Watch> m_watch;
    std::thread m_thread;
};

} // namespace kestrolan
