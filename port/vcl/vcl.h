// The component layer: what a form unit includes.
#ifndef VX_VCL_H
#define VX_VCL_H

#include "vcl_classes.h"
#include "vcl_controls.h"
#include "vcl_extctrls.h"
#include "vcl_forms.h"
#include "vcl_graphics.h"
#include "vcl_grids.h"
#include "vcl_menus.h"
#include "vcl_stdctrls.h"
#include "vcl_sysutils.h"
#include "vcl_types.h"

#endif
