# sum of 1/i, i to 4*10^6
proc main {} {
  set t 0
  for {set i 1} {$i <= 4000000} {incr i} {set t [expr {$t + 1.0 / $i}]}
  puts [format %.6f $t]
}
