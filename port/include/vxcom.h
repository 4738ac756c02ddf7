// COM and Automation of the porting layer in one include: types, system
// interfaces, run time, strings and variants, type libraries, and the
// class-side helpers (type-driven IDispatch, connection point, errors).
#ifndef VX_VXCOM_H
#define VX_VXCOM_H

#include "com/com_api.h"
#include "com/com_auto.h"
#include "com/com_base.h"
#include "com/com_connect.h"
#include "com/com_dispatch.h"
#include "com/com_error.h"
#include "com/com_iface.h"
#include "com/com_tlb.h"
#include "vxreg.h"
#include "vxwin.h"

#endif
