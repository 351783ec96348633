# A logic library, linking only the platform's logic, whose file includes the dialogs.
list(APPEND VARLUNE_LIBRARIES varlune_fixture)
set(varlune_fixture_LAYER logic)
set(varlune_fixture_SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgetinlogic.h)
set(varlune_fixture_LINKS varlune_platform ${varlune_platform_LINKS})
set(varlune_fixture_INCLUDES ${varlune_platform_INCLUDES})
