/* What the object layer, linked into the same library, uses beyond the
   exported interface; not exported. */
#ifndef VXXML_LAYER_H
#define VXXML_LAYER_H

#ifdef __cplusplus
extern "C" {
#endif

/* The generation of the slot's last open (never 0 once opened), or 0 for
   an id outside 1 .. VXXML_ID_COUNT_MAX - 1 or a slot never opened. Taken
   right after vxxml_open, it names that one connection. */
int vxxml_generation(int id);

/* vxxml_close of the connection that the generation names: 1, and nothing
   done, when the slot has since been released and opened again (that
   connection is gone); else the result of vxxml_close. Generation 0 closes
   whatever the slot holds, as vxxml_close does. A close that timed out can
   so be retried later without ever ending another open's connection. */
int vxxml_close_generation(int id, int generation);

#ifdef __cplusplus
}
#endif

#endif
