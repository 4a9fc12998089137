#include "cli/Messages.h"
