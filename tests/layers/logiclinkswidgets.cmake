# A logic library that links the platform's windows library, and Qt Widgets with it.
list(APPEND VARLUNE_LIBRARIES varlune_fixture)
set(varlune_fixture_LAYER logic)
set(varlune_fixture_SOURCES "")
set(varlune_fixture_LINKS varlune_platform_windows ${varlune_platform_windows_LINKS})
