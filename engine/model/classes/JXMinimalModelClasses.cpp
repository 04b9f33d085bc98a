#include "JXMinimalModelClasses.h"
