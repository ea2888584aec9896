#pragma once

// DescripcionError: the text a failure is told with.
#include "platform/fallos.h"
