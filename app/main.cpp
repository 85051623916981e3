/*
 * Hands the command line to RunOrvendal and returns its exit status.
 */
#include "app/orvendal_main.h"

int main(int argc, char** argv) { return orv::RunOrvendal(argc, argv); }
