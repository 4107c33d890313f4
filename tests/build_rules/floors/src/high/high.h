/*
 * Supplies the constant 1 through an inline function, which several sources may include.
 */
#pragma once

inline int High() { return 1; }
