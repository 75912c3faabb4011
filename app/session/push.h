#pragma once

namespace kestrolan {

// The push-notification hook. This build receives no pushes, so there is nothing to clear.
class Push {
public:
    static void clear();
};

} // namespace kestrolan
