#pragma once

#include "core/messages.h"

#include <QString>

#include <functional>

// The message a call raises (with its leading sign), empty when it raises none.
inline QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EQelError& error) {
        return error.message();
    }
    return QString();
}
