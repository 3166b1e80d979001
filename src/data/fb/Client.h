#pragma once
// Internal to the wrapper: the engine's master interface and status handling.
#include <firebird/Interface.h>

#include "data/fb/Error.h"

namespace fb::detail {

Firebird::IMaster *master();
Firebird::IUtil *util();

// Status holder that turns a failed call into fb::Error.
class Status {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::CheckStatusWrapper *operator&() { return &m_wrapper; }
    // Throws fb::Error when the last call failed.
    void check();
    bool failed() const;

private:
    Firebird::IStatus *m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

Error errorFrom(Firebird::IStatus *status);

} // namespace fb::detail
