# A copy of a logic file of core/, as the core library has it, into which an include of
# the dialogs is planted by a path from its own folder: "../platform/dialogs.h". The
# copy stands beside a copy of the dialogs' header, which belongs to the platform's
# windows library as the real one does.
set(copy ${CMAKE_CURRENT_BINARY_DIR}/planted)
file(COPY ${VARLUNE_SOURCE_DIR}/platform/dialogs.h DESTINATION ${copy}/platform)
file(READ ${VARLUNE_SOURCE_DIR}/core/teamcounts.h text)
file(WRITE ${copy}/core/teamcounts.h "${text}#include \"../platform/dialogs.h\"\n")
list(APPEND varlune_platform_windows_SOURCES ${copy}/platform/dialogs.h)
list(APPEND VARLUNE_LIBRARIES varlune_fixture)
set(varlune_fixture_LAYER logic)
set(varlune_fixture_SOURCES ${copy}/core/teamcounts.h)
set(varlune_fixture_LINKS varlune_core ${varlune_core_LINKS})
set(varlune_fixture_INCLUDES ${varlune_core_INCLUDES})
