#include <thread>

#include "os/FileRead.h"
