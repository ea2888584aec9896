#pragma once

#include "baja/base.h"
#  include "media/hermana.h"
#include <QString>
