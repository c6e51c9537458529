# add i to t, 10^6 times
proc main {} {
  set t 0
  for {set i 1} {$i <= 1000000} {incr i} {set t [expr {$t + $i}]}
  puts $t
}
