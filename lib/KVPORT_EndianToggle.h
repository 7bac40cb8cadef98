#pragma once
// Byte-order reversal for reading files written on machines of the other byte order: each value
// comes back with its two, four or eight bytes reversed (an unsigned char unchanged). Applying it
// twice gives back the value it started from.

#include <cstdint>

short KVPORT_EndianToggle(short value);
unsigned short KVPORT_EndianToggle(unsigned short value);
int32_t KVPORT_EndianToggle(int32_t value);
uint32_t KVPORT_EndianToggle(uint32_t value);
unsigned char KVPORT_EndianToggle(unsigned char value);
float KVPORT_EndianToggle(float value);
double KVPORT_EndianToggle(double value);
