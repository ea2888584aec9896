#pragma once

#include "baja/base.h"
#include "alta/encima.h"
