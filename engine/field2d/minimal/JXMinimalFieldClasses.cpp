#include "JXMinimalFieldClasses.h"
