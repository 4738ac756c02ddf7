/* The Windows-shaped part of the porting layer in one include: messaging,
   modules and resources, shell and debug output. */
#ifndef VX_VXWIN_H
#define VX_VXWIN_H

#include "win/win_module.h"
#include "win/win_msg.h"
#include "win/win_shell.h"
#include "win/win_types.h"

#endif
