/*
 * Calls the window registration of each folder once, in a fixed order: core, registration, draws,
 * results, honours, then clock.
 */
#include "app/programwindows.h"

#include "clock/clockwindows.h"
#include "core/corewindows.h"
#include "draws/drawswindows.h"
#include "honours/honourswindows.h"
#include "registration/registrationwindows.h"
#include "results/resultswindows.h"

void RegisterProgramWindows()
{
    RegisterCoreWindows();
    RegisterRegistrationWindows();
    RegisterDrawWindows();
    RegisterResultWindows();
    RegisterHonoursWindows();
    RegisterClockWindows();
}
