// What the whole application shows of itself once Qt runs: its name, its icon, its tooltips'
// timing and the roles screen readers read.
#pragma once

void setUpApplication();
