// The shared formula instances.
#include "runtime/Formulas.h"

// Defines the shared converters as compile-time constants; a stored fraction of 0.5, for instance,
// shows as 50 through the factor 100.
constinit CMultipleFormula<float> RadToDegFormula(57.295776f);
constinit CMultipleFormula<float> WholesToPercentageFormula(100.0f);
constinit CMultipleFormula<float> SecondsToTicksFormula(1000.0f);
constinit CAddFormula<unsigned int> Add1Formula(1u);
constinit CReciprocalFormula<float> ReciprocalFormula;
constinit CSquareFormula<float> SquareFormula;
constinit CSquareRootFormula<float> SquareRootFormula;
