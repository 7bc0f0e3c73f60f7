// Lunaro 2.0. No command-line argument of the program's own is read.
#include "app/Entry.h"

int main(int argc, char *argv[]) {
    return LunaroMain(argc, argv);
}
