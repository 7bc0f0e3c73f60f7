// The program's entry: the application object without a task-bar button, the main window and
// the message loop.
#pragma once

#include <functional>

class TForm1;

// Runs the program. OnCreated, when given, sees the main window once it has been created and
// shown (the start-up benchmark uses it).
int LunaroMain(int argc, char *argv[], const std::function<void(TForm1 &)> &OnCreated = {});
