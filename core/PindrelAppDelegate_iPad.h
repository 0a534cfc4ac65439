#pragma once

#include "core/PindrelAppDelegate.h"

// The delegate the tablet's main interface names.
class PindrelAppDelegate_iPad : public PindrelAppDelegate {};
