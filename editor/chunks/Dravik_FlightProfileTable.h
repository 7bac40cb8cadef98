#pragma once
// The flight profile table: one row per profile point in the order of flight, one column per point
// field that the aircraft's profile class uses, and the leg figures the site shows, written as
// document markup for reports, object tables and tooltips. Every text taken from data is escaped.

class Dravik_Chunk_FlightProfile;
class KVFO_DocumentStream;

void Dravik_CreateFlightProfileTable(KVFO_DocumentStream &stream, const Dravik_Chunk_FlightProfile *profile);
