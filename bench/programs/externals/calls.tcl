# 10^6 calls of the C command "cadd" of the extension given as the first
# argument, beside the same calls of a Tcl procedure when the second
# argument is "proc".
load [lindex $argv 0] Tcladd
proc add {left right} { return [expr {$left + $right}] }
set sum 0
if {[lindex $argv 1] eq "proc"} {
  for {set i 1} {$i <= 1000000} {incr i} { set sum [add $i 1] }
} else {
  for {set i 1} {$i <= 1000000} {incr i} { set sum [cadd $i 1] }
}
puts $sum
