# Two libraries that link each other: each one links itself through the other.
list(APPEND VARLUNE_LIBRARIES varlune_fixture varlune_fixture_other)
set(varlune_fixture_LAYER logic)
set(varlune_fixture_SOURCES "")
set(varlune_fixture_LINKS varlune_fixture_other varlune_fixture)
set(varlune_fixture_other_LAYER logic)
set(varlune_fixture_other_SOURCES "")
set(varlune_fixture_other_LINKS varlune_fixture varlune_fixture_other)
