#pragma once
// The names the model inputs cannot carry as typed. Each program's input escapes what its format
// can escape (the route model's grid strings, XML); where a format has no escape for a character
// of a name, the case check names the object, the field and the character before any model runs,
// so that a run never stops half-way at the input writer or in the model.

class Dravik_Case;
class Dravik_MessageSetGenerator;

// The route model's input holds the names of points of interest, avoidance areas, operating areas,
// training routes and airspace profiles between double quotes, and ends a name at the next one: in
// a case that runs the route model, each such name holding a double quote is an error.
void Dravik_CheckNamesTheModelInputsCannotHold(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
