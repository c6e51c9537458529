/* A Tcl extension with one C command, "cadd", that adds two numbers: the
   peer of the plug-ins' call benchmark. */
#include <tcl.h>

static int Add(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  (void)data;
  double left;
  double right;
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "left right");
    return TCL_ERROR;
  }
  if (Tcl_GetDoubleFromObj(interp, objv[1], &left) != TCL_OK || Tcl_GetDoubleFromObj(interp, objv[2], &right) != TCL_OK)
    return TCL_ERROR;
  double sum = left + right;
  if (sum == (double)(Tcl_WideInt)sum)
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)sum));
  else
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj(sum));
  return TCL_OK;
}

int Tcladd_Init(Tcl_Interp* interp) {
  Tcl_CreateObjCommand(interp, "cadd", Add, NULL, NULL);
  return TCL_OK;
}
