// The built-in minimal configuration used for hardware version queries.
#ifndef XLD_BUILTIN_H
#define XLD_BUILTIN_H

const char *xld_builtin_configuration();
int xld_builtin_configuration_size();

#endif
