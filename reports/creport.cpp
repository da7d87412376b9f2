/*
 * Defines the global result holder, whose lists all start empty.
 */
#include "reports/creport.h"

CReport Report;
