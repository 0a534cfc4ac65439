#pragma once

#include "core/PindrelAppDelegate.h"

// The delegate the phone's main interface names.
class PindrelAppDelegate_iPhone : public PindrelAppDelegate {};
