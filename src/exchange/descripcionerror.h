#pragma once

#include "platform/errorbd.h"

#include <QString>

#include <exception>

// The text a failure is told with: the engine's description of an ErrorBD,
// the message of any other exception.
inline QString DescripcionError(const std::exception &e)
{
    if (const auto *bd = dynamic_cast<const ErrorBD *>(&e))
        return bd->Description();
    return QString::fromUtf8(e.what());
}
