// The plotter's link to the suite's noise models, registered with the extensions when the program
// starts.
#include "Lumara_Extension_Sondrel.h"

LumaraExtension_Sondrel LumaraExtension_SondrelInstance;
