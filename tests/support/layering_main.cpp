// Linked with every object of the Qt-free layers and nothing else (see
// tests/CMakeLists.txt): the link itself is the check, so main has nothing
// to do.
int main() {
    return 0;
}
