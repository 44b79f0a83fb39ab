#include "app/MurvoApp.h"

int main(int argc, char** argv) { return murvo::runMurvo(argc, argv); }
