// What holds for the whole process, set once at start, before Qt starts.
#pragma once

void setUpProcess();
