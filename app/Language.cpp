/*
 * Defines the caption language; its initial 2 selects the Chinese captions.
 */
#include "app/Language.h"

int g_language = 2;
