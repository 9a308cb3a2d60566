#include "graph/angles.h"

double grad_rad(double gradi) { return (pi_greco * gradi) * fattore_gradi; }

double rad_grad(double radianti) { return (radianti * 180.0) * 0.3183098861837907; }
