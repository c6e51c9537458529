# put i * 2 into a[i], i to 300,000, then sum a[i]
proc main {} {
  for {set i 1} {$i <= 300000} {incr i} {set a($i) [expr {$i * 2}]}
  set t 0
  for {set i 1} {$i <= 300000} {incr i} {incr t $a($i)}
  puts $t
}
