/*
 * Defines the registration globals: mixed teams refused, no form yet.
 */
#include "registration/registrationstate.h"

bool gMixedTeamsAllowed = false;
QPointer<QWidget> gRegistrationForm;
