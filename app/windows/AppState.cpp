/*
 * Defines the one shared application state declared in the header.
 */
#include "AppState.h"

TAppState AppState;
