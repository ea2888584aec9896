#pragma once

// Driving a modal window from a test (AlAbrir, from the common test library).

#include "ventanamodal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
