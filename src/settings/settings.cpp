// The player's settings.

#include "settings/settings.h"

Settings settings;
