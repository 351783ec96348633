// The link check's program (cmake/layers.cmake, varlune_logic_link): its objects are
// those of the logic libraries, linked whole; it is built, never run.
int main() { return 0; }
